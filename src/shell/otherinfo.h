#pragma once
// The workspace admission's transplant and dialysis status (printed on the
// laboratory request form) and the patient tags of the workspace caption.
// Database errors are raised as db::Error to the calling window.
#include <QString>

class QWidget;

// The workspace's caption without the patient tags.
inline const QString WorkspaceBaseCaption = QStringLiteral("Clinical Procedures");

// Stores Shell.TransplantCode and Shell.DialysisCode for the admission.
void UpdateOtherInfo(const QString& idNum);

// Reads the admission's transplant/dialysis codes (into Shell) and its tags,
// and returns the workspace caption built from WorkspaceBaseCaption. An
// admission without a stay-details row gets "0"/"Non_Transplant"/"None" and
// the untagged caption, never the previous patient's status; read again for
// the same admission, it keeps the values it has.
QString LoadOtherInfo(const QString& idNum);
// The same, writing the caption into the workspace window's title.
void LoadOtherInfo(QWidget& workspace, const QString& idNum);

// Shell.TransplantText and DialysisText from the codes; a code outside the
// known ones keeps the last wording.
void SetTransplantDialysisTexts();
// The same from other codes (a stored request's), the workspace's left alone.
void SetTransplantDialysisTexts(const QString& transplantCode, const QString& dialysisCode);
