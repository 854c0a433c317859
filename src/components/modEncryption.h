#pragma once
#include <QString>

// The keyed transform of access codes. Codes travel to the server and sit in
// the employee table only in encoded form; the plain code never leaves the
// workstation.

// The program's key and starting value: the server's stored codes were encoded
// with these, so every caller must use them.
inline constexpr char AccessCodeKey[] = "QUINTALMORVEB";
inline constexpr int AccessCodeStartValue = 60; // 0x3C, written first in every encoded code

// mode "E" encodes `text`, mode "D" decodes it; any other mode gives "".
// Characters are taken by their Windows-1252 codes (a character that code
// page lacks counts as "?"). Decoding a text that is not a well-formed
// encoded code gives "".
QString CryptAccessCode(const QString& mode, const QString& key, const QString& text);
