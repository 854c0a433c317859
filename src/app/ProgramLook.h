#pragma once
// What every window of the program shares: the stations' face, the style's
// tab padding, room for the dialogs' titles and the program's icon. main()
// applies it before the first window is made.
class QIcon;

void applyProgramLook();
// The program's icon: a white cross on the unit's red, drawn at the sizes
// title bars, task bars and docks ask for.
QIcon programIcon();
