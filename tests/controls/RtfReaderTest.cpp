// Rich text as the departments store it, read for the boxes and the reports.
#include "controls/RtfReader.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString shownText(const QString& rtf)
{
    QTextDocument doc;
    doc.setHtml(rtfToHtml(rtf));
    return doc.toPlainText();
}

TEST(RtfReaderTest, AStoredInterpretationKeepsItsParagraphsAndEmphasis)
{
    const QString stored = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 PORTABLE CHEST AP:\\par The heart is normal in size."
        "\\par \\par \\b IMPRESSION:\\b0  Resolved pulmonary vascular congestion.\\par }");
    EXPECT_EQ(rtfToPlainText(stored),
              "PORTABLE CHEST AP:\nThe heart is normal in size.\n\nIMPRESSION: Resolved pulmonary vascular congestion.");
    EXPECT_EQ(shownText(stored), rtfToPlainText(stored).replace("\n\n", "\n \n"));
    const QString html = rtfToHtml(stored);
    EXPECT_TRUE(html.contains("<b>IMPRESSION:</b> Resolved")) << html.toStdString();
    EXPECT_FALSE(html.contains("Arial"));
}

TEST(RtfReaderTest, EscapesAndGroupsAsAWordProcessorWritesThem)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 Caf\\'e9 \\{x\\} a\\\\b}", "Café {x} a\\b"},
        {"{\\rtf1\\uc1 em\\u8212?dash\\tab x}", "em\u2014dash\tx"},
        {"{\\rtf1{\\*\\generator Msftedit 5.41;}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4 Text\\line next}",
         "Text\nnext"},
        {"{\\rtf1 {\\i italic} and {\\b bold \\b0 plain}}", "italic and bold plain"},
        {"{\\rtf1 O\\rquote BRIEN}", "O\u2019BRIEN"},
        {"Plain text, not rich\r\nsecond line", "Plain text, not rich\nsecond line"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(rtfToPlainText(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(rtfToHtml("{\\rtf1 a <b> & c}"), "<p style=\"margin:0\">a &lt;b&gt; &amp; c</p>");
    EXPECT_TRUE(rtfToHtml("{\\rtf1 {\\i it}}").contains("<i>it</i>"));
}

} // namespace
