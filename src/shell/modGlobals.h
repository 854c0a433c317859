#pragma once
// Shared procedures of every window: the server clock, the standard error
// box, the station log and small text and key utilities.
#include "components/Components.h" // sharedConnection
#include "controls/ErrorBox.h"        // ShowErrorMessage, errorText

#include <QString>
#include <exception>
#include <functional>

class QVariant;
class QProgressBar;
class QTextEdit;
namespace db { class Connection; class Error; }

// True when the statement, run on the shared connection, returns a row.
// Raises db::Error as the connection does.
bool HasRows(const QString& statement);

// Runs `work` in one transaction of the shared connection and commits it.
// When it raises, the transaction is rolled back and then `report` tells the
// user; returns false then. A deadlock victim's work runs once more first, so
// `work` starts from scratch each time and asks the user nothing.
bool RunInTransaction(const std::function<void(db::Connection&)>& work,
                      const std::function<void(const std::exception&)>& report);

// Reads the server's clock into Shell.ServerDateTime. Raises db::Error on a
// failed query; the clock then keeps its previous value.
void GetServerDate();

// One row into STATION..tbStationLogs stamped with the server's time and the
// workstation's host name as the server sees it. Never raises outside a
// transaction: the caller's action must not fail because its log line did.
// Inside one it raises every error but one that ended only the log's own
// statement (a value too long, a broken key) and left the transaction open,
// as the server says: after any other the transaction may be gone, and the
// save must roll back rather than go on.
void WriteStationLog(const QString& idNum, const QString& remarks, const QString& userId,
                     const QString& stationId);

// Null becomes " " (one blank), anything else its text; the text is also
// written back into `value`.
QString NullToBlank(QVariant& value);
QString NullToBlank(const QVariant& value);

// Mode 1: the trimmed text padded with blanks to `width`; a text whose
// trimmed form already fills the width comes back unchanged, untrimmed.
// Any other mode gives "".
QString PadRight(const QString& text, short width, short mode);

// True when every character is 0-9 (also for "").
bool IsAllDigits(const QString& text);

// Keeps 0, Backspace, "." "/" and the digits; any other key becomes 0.
void NumberKeyFilter(int& keyAscii);

// Writes `text` at the caret of the clinical summary box in the given font.
// `colour` is 0x00BBGGRR. The first form writes into the workspace's
// rtbClinical when the workspace is open, and does nothing otherwise.
void AppendClinicalText(const QString& text, short pointSize, const QString& fontName, int colour,
                        bool italic);
void AppendClinicalText(QTextEdit& box, const QString& text, short pointSize, const QString& fontName,
                        int colour, bool italic);

// Closes every window but the main window, last opened first; a window that
// refuses or fails to close does not stop the others.
void UnloadAllForms();

// last != 0: minimum 0, maximum last - first + 1. last == 0: unchanged.
void SetProgressRange(QProgressBar& bar, short first, short last);
