#pragma once
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

namespace sql {

// A value as a T-SQL string literal: single quotes around it, embedded
// apostrophes doubled. quote("CBC") == "'CBC'"; quote("O'BRIEN") == "'O''BRIEN'".
QString quote(const QString& value);

// A procedure argument: quoted text by default; bare() for the values the
// program sends without quotes (numbers, NULL, True/False).
struct Arg {
    Arg(const QString& v) : text(quote(v)) {}
    Arg(const char* v) : text(quote(QString::fromUtf8(v))) {}
    Arg(int v) : text(QString::number(v)) {}
    Arg(long long v) : text(QString::number(v)) {}
    Arg(double v);
    static Arg bare(const QString& raw); // sent as it stands: caller guarantees it is a number or keyword
    static Arg null();
    QString text;

private:
    struct Raw {};
    Arg(Raw, QString t) : text(std::move(t)) {}
};

// "STATION..proc 'a','b',3": the procedure name, a blank, the arguments
// separated by commas. No arguments: the name alone.
QString call(const QString& procedure, std::initializer_list<Arg> args);
QString call(const QString& procedure, const std::vector<Arg>& args);

} // namespace sql
