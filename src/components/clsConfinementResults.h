#pragma once
// The nurse-activity results of a confinement, on the middle-tier server.
#include "components/ComponentConnection.h"
#include "db/Recordset.h"

class clsConfinementResults : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;

    // Kinds of GetConfinementResults.
    static constexpr const char* Medicines = "1";
    static constexpr const char* XrayResults = "2";
    static constexpr const char* UltrasoundResults = "3";
    static constexpr const char* CTResults = "4";

    // What a confinement received, in the order given. Medicines: "TransDate"
    // (null when the order has no date), "Drug Name", "Dosage", "Quantity".
    // The released X-ray, ultrasound and CT results: "Examination",
    // "Exam. Date", "Interpretation" (as plain text). Raises db::Error when
    // the server cannot be reached or read, or for another kind.
    db::Recordset GetConfinementResults(const QString& connectionString, const QString& idNum, const QString& kind);
};

// The text of a rich-text (RTF) document: its paragraphs on lines of their
// own, the formatting and the font and colour tables left out. Any other text
// comes back as it is.
QString plainTextOfRtf(const QString& text);
