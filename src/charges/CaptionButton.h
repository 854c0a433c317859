#pragma once
// The caption buttons of the small charge dialogs: a caption laid over a
// button picture that lights up while the mouse is over it and acts on a
// click. The dialogs have no buttons of their own, only these.
#include <QLabel>

class CaptionButton : public QLabel {
    Q_OBJECT
public:
    CaptionButton(const QString& caption, QWidget* parent);
    bool isLit() const { return lit_; }
    void setLit(bool lit);
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool lit_ = false;
};

class QDialog;
class QLineEdit;
class QToolButton;

// The other parts the small dialogs share, placed in twips: the frame without
// a title bar, the heading, the exit picture (tooltip "Exit", closes without
// saving), the captions, the read-only fields and the entry boxes.
QLabel* smallDialogFrame(QDialog& dialog, const QString& heading, int width, int height, int exitLeft);
QLabel* fieldCaption(QWidget& parent, const char* text, int top);
QLabel* readOnlyField(QWidget& parent, const char* name, int left, int top, int width);
QLineEdit* entryBox(QWidget& parent, const char* name, int left, int top, int width);
