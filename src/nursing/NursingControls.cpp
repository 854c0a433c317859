#include "nursing/NursingControls.h"

#include "controls/Twips.h"

#include <QGroupBox>

QLabel* placeCaption(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(twips(left), twips(top));
    label->adjustSize();
    return label;
}

QPushButton* placeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                         int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    setTwipsGeometry(*button, left, top, width, height);
    return button;
}

QGroupBox* placeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                      int height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(name);
    setTwipsGeometry(*frame, left, top, width, height);
    return frame;
}
