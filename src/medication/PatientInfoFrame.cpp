#include "medication/PatientInfoFrame.h"

#include "controls/Twips.h"
#include "controls/VbColor.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>

namespace {

struct Place {
    const char* caption;
    int captionLeft, labelLeft, top, width;
};

// Width of the frame, twips.
constexpr int FrameWidth = 10920;

constexpr Place Places[] = {
    {"&Admission No.", 120, 1380, 270, 1500}, {"Hospital No.", 3000, 4080, 270, 1400},
    {"Room No.", 5600, 6480, 270, 4320},      {"Name", 120, 1380, 720, 4000},
    {"Station", 5600, 6480, 720, 4320},       {"Doctor", 120, 1380, 1170, 4000},
    {"Age", 5600, 6480, 1170, 700},           {"Sex", 7300, 7700, 1170, 700},
};

} // namespace

QGroupBox* patientInfoFrame(QWidget* parent, int left, int top, QLabel** labels,
                            std::initializer_list<std::pair<const char*, int>> fields)
{
    auto* box = new QGroupBox(QStringLiteral("Patient Information"), parent);
    box->setObjectName(QStringLiteral("fraPatInfo"));
    setTwipsGeometry(*box, left, top, FrameWidth, PatientInfoFrameHeight);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    int n = 0;
    for (const auto& [caption, index] : fields) {
        const Place* place = nullptr;
        for (const Place& p : Places)
            if (QLatin1String(p.caption) == QLatin1String(caption))
                place = &p;
        Q_ASSERT(place);
        auto* name = new QLabel(QString::fromLatin1(caption), box);
        name->setObjectName(QStringLiteral("lblCaption_%1").arg(n++));
        setTwipsGeometry(*name, place->captionLeft, place->top + 30, place->labelLeft - place->captionLeft - 60, 255);
        QLabel* value = new QLabel(box);
        value->setObjectName(QStringLiteral("lblPatInfo_%1").arg(index));
        value->setFont(bold);
        value->setFrameShape(QFrame::Box);
        value->setAutoFillBackground(true);
        setBackColor(*value, 0xFFFFFF);
        setTwipsGeometry(*value, place->labelLeft, place->top, place->width, 315);
        name->setBuddy(value); // so that "&" marks the mnemonic, as the caption is written
        labels[index] = value;
    }
    return box;
}
