// Dialogs shown with the room the program's look gives their titles: centred
// on their owner, and inside the screen at its edge.
#include "app/ProgramLook.h"
#include "controls/TitleRoom.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(DialogPlacementTest, AQuestionWidenedForItsTitleStaysInsideTheScreen)
{
    const QFont font = QApplication::font();
    applyProgramLook();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.left(), area.top() + 100, 220, 300);
    owner.show();
    QMessageBox box(QMessageBox::Question, "Confirmation", "Is it Stat/Holiday?", QMessageBox::Yes | QMessageBox::No,
                    &owner);
    box.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(box.frameGeometry()))
        << box.frameGeometry().x() << "," << box.frameGeometry().y() << " " << box.frameGeometry().width();
    QApplication::setFont(font);
}

TEST(DialogPlacementTest, DialogsWidenedForTheirTitlesOpenCentredOnTheirOwner)
{
    const QFont font = QApplication::font();
    applyProgramLook();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(QRect(QPoint(0, 0), QSize(700, 500)).translated(area.center() - QPoint(350, 250)));
    owner.show();
    const QPoint middle = owner.frameGeometry().center();

    // A pick list narrower than its title, and the program's questions.
    QDialog list(&owner);
    list.setWindowTitle("Select Dosage from the list of Dosages");
    list.setFixedSize(120, 200);
    ASSERT_LT(list.width(), titleBarWidth(list)) << "it is widened as it shows";
    QMessageBox exit(QMessageBox::Question, "Confirmation", "Do you really want to exit?",
                     QMessageBox::Yes | QMessageBox::No, &owner);
    QMessageBox code(QMessageBox::Information, "Notification", "Code does not exist.", QMessageBox::Ok, &owner);
    for (QDialog* dialog : {static_cast<QDialog*>(&list), static_cast<QDialog*>(&exit), static_cast<QDialog*>(&code)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        QApplication::processEvents();
        const QPoint off = dialog->frameGeometry().center() - middle;
        EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
        dialog->hide();
    }
    QApplication::setFont(font);
}

// A box that takes its size in its own show event, as the message box does:
// the window system is first given it centred on its owner with that size,
// not at the place its earlier size gave it (where a window manager that
// frames the run's first window would leave it).
TEST(DialogPlacementTest, ABoxSizedAsItShowsIsFirstShownCentredOnItsOwner)
{
    struct SizedAsItShows : QDialog {
        using QDialog::QDialog;
        void showEvent(QShowEvent* e) override
        {
            resize(420, 130);
            QDialog::showEvent(e);
        }
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(QRect(area.topLeft() + QPoint(300, 200), QSize(320, 172)));
    owner.show();
    SizedAsItShows box(&owner);
    box.resize(900, 700);
    box.winId();
    QPoint first;
    QObject::connect(box.windowHandle(), &QWindow::visibleChanged, &box, [&](bool shown) {
        if (shown && first.isNull())
            first = box.frameGeometry().center();
    });
    box.show();
    ASSERT_EQ(box.size(), QSize(420, 130));
    const QPoint off = first - owner.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
    QApplication::processEvents();
    EXPECT_LE((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 4);
}

} // namespace
