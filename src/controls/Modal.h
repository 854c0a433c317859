#pragma once
// Every modal window of the program is shown through showModal, so that a
// test can drive the dialog's own controls instead of blocking on it.
#include <functional>

class QDialog;

// Runs the dialog modally; returns its result (QDialog::Accepted or Rejected).
int showModal(QDialog& dialog);

// Seam for tests: while set, the hook runs the dialog instead of exec().
using ModalHook = std::function<int(QDialog& dialog)>;
ModalHook setModalHook(ModalHook hook); // returns the hook it replaces
