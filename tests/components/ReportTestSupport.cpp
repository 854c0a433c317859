#include "ReportTestSupport.h"
#include "components/ReportEngine.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QWidget>

void ReportTest::SetUp()
{
    StationTest::SetUp();
    HospitalSettings.HospitalName = QStringLiteral("SAN LORENZO MEDICAL CENTER");
    setReportHospitalName(HospitalSettings.HospitalName);
    ASSERT_TRUE(dir_.isValid());
    setReportSpoolFolder(dir_.filePath(QStringLiteral("spool")));
    setDefaultPrinterLookup([] { return QString(); });
    setReportSpoolNotice([this](const QString& path) { spooled << path; });
}

void ReportTest::TearDown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("frmReportViewer"))
            delete w;
    releaseCurrentReport();
    setReportSpoolNotice({});
    setDefaultPrinterLookup({});
    setReportSpoolFolder(QString());
    StationTest::TearDown();
}

QString ReportTest::writeDefinition(const QString& fileName, const QString& text)
{
    const QString path = dir_.filePath(fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(text.toUtf8());
    return path;
}

namespace {

// What `read` finds in the document of the PDF bytes.
template <typename F>
auto readPdf(const QByteArray& pdf, F read)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return read(doc);
}

} // namespace

QStringList pdfPages(const QByteArray& pdf)
{
    return readPdf(pdf, [](QPdfDocument& doc) {
        QStringList pages;
        for (int i = 0; i < doc.pageCount(); ++i)
            pages << doc.getAllText(i).text();
        return pages;
    });
}

QString pdfText(const QByteArray& pdf)
{
    return pdfPages(pdf).join(QLatin1Char('\n'));
}

QString pdfTitle(const QByteArray& pdf)
{
    return readPdf(pdf, [](QPdfDocument& doc) { return doc.metaData(QPdfDocument::MetaDataField::Title).toString(); });
}
