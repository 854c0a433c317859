#pragma once
// Rich text as the departments store it (RTF) turned into Qt rich text (HTML)
// for the text boxes and the reports. Only what result texts use is kept:
// paragraphs and line breaks, bold, italic and underline, tabs and the
// character escapes; font, colour and other destination groups are dropped.
// A text that is not RTF comes back as plain text with its lines kept.
#include <QString>

QString rtfToHtml(const QString& rtf);
// The same text without any formatting (paragraphs as line breaks).
QString rtfToPlainText(const QString& rtf);
