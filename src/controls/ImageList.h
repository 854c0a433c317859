#pragma once
// The stand-in for the image list control: numbered pictures (from 1) with a
// tag each, and pictures made of two of them, one drawn over the other, where
// the upper one's pixels of the mask colour let the lower one show through.
#include <QObject>
#include <QPixmap>
#include <vector>

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}

    void add(const QPixmap& picture, const QString& tag);
    int count() const { return int(images_.size()); }
    // A null picture (and an empty tag) outside 1 to count().
    QPixmap picture(int index) const;
    QString tag(int index) const;

    // 0x00BBGGRR, as every colour of the windows.
    quint32 MaskColor() const { return maskColor_; }
    void setMaskColor(quint32 colour) { maskColor_ = colour; }
    // Picture `over` drawn onto picture `under`; null when either is missing.
    QPixmap Overlay(int under, int over) const;

private:
    struct Image {
        QPixmap picture;
        QString tag;
    };
    std::vector<Image> images_;
    quint32 maskColor_ = 0xC0C0C0;
};
