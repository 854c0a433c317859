#pragma once
// What the report tests share: the signed-on fixture with a spool folder and
// no printer, and the text of a rendered PDF.
#include "support/StationTest.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ReportTest : public StationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a definition file into the test's own folder and returns its path.
    QString writeDefinition(const QString& fileName, const QString& text);
    QString folder() const { return dir_.path(); }

    QStringList spooled; // the spool notices, in order
    QTemporaryDir dir_;
};

// Every page's text of a PDF, joined.
QString pdfText(const QByteArray& pdf);
// The text of each page of a PDF.
QStringList pdfPages(const QByteArray& pdf);
// The PDF's document title.
QString pdfTitle(const QByteArray& pdf);
