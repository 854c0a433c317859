#pragma once
// The nurse-activity list of results, on the middle-tier server.
#include "components/ComponentConnection.h"
#include "db/Recordset.h"

class clsResults : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;

    // The results of an admission that the departments have released, by
    // kind, in the order they were released. Kinds "1" X-ray, "2" ultrasound
    // and "3" CT: "TRANS. NO" (the request number), "EXAM. NAME",
    // "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME" (the
    // radiologist or sonologist), "Dr. MiddleName" (kinds "2" and "3" only)
    // and "Interpretation" (rich text as stored). Kind "4" laboratory:
    // "RequestNum", "Resultdate", "LabExamID", "LabExam", "SectionName" and
    // "Reference" (the charge slip's reference number). Dates read
    // "MM/dd/yyyy hh:mm:ss AM"; what is not known is empty. The connection
    // string names the server the program signed on to. Raises db::Error for
    // another kind, or when that server cannot be reached or read.
    virtual db::Recordset GetResults(const QString& connectionString, const QString& idNum, const QString& kind);
};
