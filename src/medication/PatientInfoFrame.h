#pragma once
// The "Patient Information" frame of the return windows: eight white,
// bordered labels (Arial 9 bold) behind their captions, in two rows. Each
// window numbers its labels its own way; the captions place them.
#include <QString>
#include <initializer_list>
#include <utility>

class QGroupBox;
class QLabel;
class QWidget;

// The frame's height, twips: what lies below it starts under it.
inline constexpr int PatientInfoFrameHeight = 1695;

// `labels` is the window's label array; each pair names a caption ("Name",
// "&Admission No.", ...) and the index of the label shown beside it, which
// becomes "lblPatInfo_<index>".
QGroupBox* patientInfoFrame(QWidget* parent, int left, int top, QLabel** labels,
                            std::initializer_list<std::pair<const char*, int>> fields);
