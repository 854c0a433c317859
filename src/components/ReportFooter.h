#pragma once
// The footer every page of a report carries below a rule: the printing time
// at the left, the page number at the right and, between them, what names the
// document (its title, or its footer line filled in: the slip, the patient).
// A page is filed by that name, so it is printed whole: a name too long for
// the line takes a smaller size, then goes on to a second line across the
// page's width; only a name that not even that holds is cut.
#include <QString>
#include <utility>
#include <vector>

class QFont;
class QPainter;
class QPaintDevice;
class QRectF;

// The footer line marks each field's value it holds (the patient's name, the
// slip's number) between these two characters, so that the line breaks and,
// at the last, is cut around the values while the words around them stay.
constexpr char16_t kFooterFieldStart = 0xE000;
constexpr char16_t kFooterFieldEnd = 0xE001;

// The footer line as shown, its blanks simplified, and where each field's
// value lies in it (start, length).
QString footerText(const QString& marked, std::vector<std::pair<int, int>>* fields);

// How the footer's texts are set: one size for all of them, and the name on
// one line or on two (`second` empty: one).
struct FooterPlan {
    double pointSize = 0;
    QString first;
    QString second;
};

// The plan for a footer of `font`'s size on `reference` (the device the
// pages are laid out for): `width` across, `height` from the rule to the
// page's foot, with `left` and `right` at the sides.
FooterPlan planFooter(const QFont& font, QPaintDevice& reference, double width, double height, const QString& left,
                      const QString& right, const QString& name, const std::vector<std::pair<int, int>>& fields);

// Paints the footer below `body` (in the reference's pixels; the painter
// scaled to them), its fonts made for a device of `deviceDpiY`.
void paintFooter(QPainter& painter, QPaintDevice& reference, int deviceDpiY, const QFont& font, const QRectF& body,
                 double pageHeight, const QString& left, const QString& right, const QString& name,
                 const std::vector<std::pair<int, int>>& fields);
