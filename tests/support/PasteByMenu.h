#pragma once
// Pastes `text` into a line box through the box's own context menu, its Paste
// chosen (Qt names that action "edit-paste"), as a nurse pastes with the mouse.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

inline void pasteByMenu(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QCoreApplication::sendEvent(box, &menu);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QAction* paste = popup->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    popup->close();
}
