// The SQLite of a bound statement's expressions: literals, operators,
// functions, conversions and comparisons as T-SQL gives their results.
#include "hospitaldb/tsql/bind/Translator.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <charconv>
#include <cmath>

namespace hospitaldb::tsql::detail {

void Translator::emitColumn(const Expr* e)
{
    if (qualify_) {
        out_ += sources_[static_cast<size_t>(e->table)].alias;
        out_ += '.';
    }
    appendQuotedName(out_, e->column->name);
}

void Translator::emitNumberLiteral(std::string_view lit)
{
    std::string s = numberText(lit);
    out_ += s;
    if (!isWholeNumber(lit) && !isFloatLiteral(lit))
        if (s.find('.') == std::string::npos)
            out_ += ".0"; // "12." stays a decimal
}

void Translator::put(const Expr* e)
{
    DepthGuard guard(depth_);
    switch (e->kind) {
    case Expr::Kind::String:
        appendStringLiteral(out_, e->text);
        return;
    case Expr::Kind::Number:
        emitNumberLiteral(e->text);
        return;
    case Expr::Kind::Null:
        out_ += "NULL";
        return;
    case Expr::Kind::Column:
        emitColumn(e);
        return;
    case Expr::Kind::Call:
        emitCall(e);
        return;
    case Expr::Kind::Convert:
        emitConvert(e);
        return;
    case Expr::Kind::DatePart:
        out_ += "tsql_datepart(";
        out_ += std::to_string(e->datePart);
        out_ += ", ";
        emitAs(e->a, SqlType::DateTime);
        out_ += ')';
        return;
    case Expr::Kind::Arith:
        out_ += '(';
        if (e->type == SqlType::Text) {
            putConcatenated(e->a);
            out_ += " || ";
            putConcatenated(e->b);
        } else if (e->type == SqlType::Decimal && isFloat(e)) {
            // Float is worked out in binary floating point, as SQL
            // Server does; past a double's range it is refused.
            out_ += "tsql_float(";
            emitAs(e->a, e->type);
            out_ += ' ';
            out_ += e->text;
            out_ += ' ';
            emitAs(e->b, e->type);
            out_ += ')';
        } else if (e->type == SqlType::Decimal) {
            // Money and decimal values are added and multiplied exactly,
            // as SQL Server does, not in binary floating point, and kept
            // at the places of their result's type: money times money is
            // money, four places; a decimal product past 38 digits keeps
            // fewer.
            out_ += e->text == "+" ? "tsql_add(" : e->text == "-" ? "tsql_subtract(" : "tsql_multiply(";
            emitAs(e->a, e->type);
            out_ += ", ";
            emitAs(e->b, e->type);
            if (const int scale = exactScale(e); scale >= 0)
                out_ += ", " + std::to_string(scale);
            out_ += ')';
        } else {
            // int with int is int: past its range SQL Server refuses it
            // (SQLite would carry on in 64 bits).
            const bool checked = e->type == SqlType::Int && e->text != "/" && e->text != "%" &&
                                 !isBigInt(e->a) && !isBigInt(e->b);
            if (checked)
                out_ += "tsql_int_result(";
            emitAs(e->a, e->type);
            out_ += ' ';
            out_ += e->text;
            out_ += ' ';
            emitAs(e->b, e->type);
            if (checked)
                out_ += ')';
        }
        out_ += ')';
        return;
    case Expr::Kind::Negate:
        out_ += "(- "; // "--" would open a comment in SQLite
        put(e->a);
        out_ += ')';
        return;
    case Expr::Kind::Case:
        emitCase(e);
        return;
    case Expr::Kind::Compare:
    case Expr::Kind::Like:
    case Expr::Kind::IsNull:
    case Expr::Kind::And:
    case Expr::Kind::Or:
    case Expr::Kind::Not:
        emitCondition(e);
        return;
    }
}

void Translator::putConcatenated(const Expr* e)
{
    if (e->kind == Expr::Kind::Column && e->column && e->column->padded && e->column->length > 0) {
        out_ += "tsql_pad(";
        put(e);
        out_ += ", " + std::to_string(e->column->length) + ')';
        return;
    }
    put(e);
}

void Translator::emitCall(const Expr* e)
{
    if (e->function) {
        // The function's expression with ?n standing for the n-th argument.
        const std::string& tpl = e->function->functionTemplate;
        out_ += '(';
        for (size_t i = 0; i < tpl.size(); ++i) {
            if (tpl[i] == '?' && i + 1 < tpl.size() && tpl[i + 1] >= '1' && tpl[i + 1] <= '9') {
                size_t j = i + 1;
                size_t n = 0;
                while (j < tpl.size() && tpl[j] >= '0' && tpl[j] <= '9' && n < 1000)
                    n = n * 10 + static_cast<size_t>(tpl[j++] - '0');
                if (n >= 1 && n <= e->args.size()) {
                    out_ += '(';
                    put(e->args[n - 1]);
                    out_ += ')';
                    i = j - 1;
                    continue;
                }
            }
            out_ += tpl[i];
        }
        out_ += ')';
        return;
    }
    std::string_view fn = e->text;
    if (equalsNoCase(fn, "getdate")) {
        // The server's clock gives every call of one statement the same instant.
        out_ += "tsql_now()";
    } else if (equalsNoCase(fn, "host_name")) {
        out_ += "tsql_host_name()";
    } else if (equalsNoCase(fn, "xact_state")) {
        out_ += "tsql_xact_state()";
    } else if (equalsNoCase(fn, "isnull")) {
        out_ += "IFNULL(";
        put(e->args[0]);
        out_ += ", ";
        emitAs(e->args[1], e->type);
        out_ += ')';
    } else if (equalsNoCase(fn, "count")) {
        if (e->star) {
            out_ += "count(*)";
        } else {
            out_ += "count(";
            put(e->args[0]);
            out_ += ')';
        }
    } else { // sum, kept in the type of what it sums
        const Expr* x = e->args[0];
        const std::optional<DecimalType> t = decimalType(x);
        if (isFloat(x)) {
            out_ += "tsql_sum_float(";
            put(x);
            out_ += ')';
        } else if (x->type == SqlType::Int && t) {
            out_ += t->precision >= 19 ? "tsql_sum_bigint(" : "tsql_sum_int(";
            put(x);
            out_ += ')';
        } else if (x->type == SqlType::Decimal && exactScale(x) >= 0) {
            std::vector<std::pair<const Expr*, bool>> terms; // and whether negated
            if (!collectTerms(x, false, terms) || terms.size() < 2 || terms.size() > 100) {
                out_ += "tsql_sum(";
                put(x);
                out_ += ", " + std::to_string(exactScale(x)) + ')';
            } else {
                // A literal of up to four places is the same in every
                // row: it is added once per row at the end.
                long long constant = 0;
                for (auto it = terms.begin(); it != terms.end(); ++it)
                    if (const std::optional<long long> units = literalUnits(it->first)) {
                        constant = it->second ? -*units : *units;
                        terms.erase(it);
                        break;
                    }
                out_ += "tsql_sum_terms(" + std::to_string(exactScale(x)) + ", " + std::to_string(constant);
                for (const auto& [term, negated] : terms) {
                    out_ += negated ? ", (- " : ", ";
                    emitAs(term, SqlType::Decimal);
                    if (negated)
                        out_ += ')';
                }
                out_ += ')';
            }
        } else {
            out_ += "sum(";
            put(x);
            out_ += ')';
        }
    }
}

void Translator::emitConvert(const Expr* e)
{
    const Expr* a = e->a;
    if (e->type == SqlType::Text) {
        const int length = e->length == -2 ? -1 : (e->length < 0 ? 30 : e->length);
        if (a->type == SqlType::DateTime) {
            out_ += "tsql_format_datetime(";
            put(a);
            out_ += ", ";
            out_ += std::to_string(e->style < 0 ? 0 : e->style);
            out_ += ", ";
            out_ += std::to_string(length);
            out_ += ')';
            return;
        }
        // char(n) is blank-padded to its length.
        const bool padded = length >= 0 && (equalsNoCase(e->typeName, "char") || equalsNoCase(e->typeName, "nchar"));
        if (padded)
            out_ += "tsql_pad(";
        if (length >= 0)
            out_ += "substr(";
        if (a->type == SqlType::Decimal && a->kind != Expr::Kind::Number && (isMoney(a) || exactScale(a) >= 0))
            emitNumberText(a, e->style);
        else
            emitAs(a, SqlType::Text);
        if (length >= 0)
            out_ += ", 1, " + std::to_string(length) + ')';
        if (padded)
            out_ += ", " + std::to_string(length) + ')';
        return;
    }
    if (e->type == SqlType::Decimal && !isFloat(e)) {
        // To decimal(p,s), money or smallmoney: rounded to the type's
        // places, refused when it does not fit.
        const bool toDecimal = equalsNoCase(e->typeName, "decimal") || equalsNoCase(e->typeName, "numeric");
        const std::optional<DecimalType> t = decimalType(e);
        const NumericLimit limit = toDecimal ? NumericLimit{NumericLimit::Kind::Decimal, t->precision, t->scale}
                                             : numericLimitFromDeclaration(e->typeName);
        emitRounded(a, limit);
        return;
    }
    if (e->type == SqlType::Int && a->type == SqlType::Text && a->kind != Expr::Kind::String) {
        out_ += "tsql_int(";
        put(a);
        out_ += ')';
        return;
    }
    emitAs(a, e->type);
}

void Translator::emitCase(const Expr* e)
{
    out_ += "(CASE";
    for (size_t i = 0; i < e->args.size(); i += 2) {
        out_ += " WHEN ";
        if (e->a)
            emitCompare(e->a, "=", e->args[i]); // simple CASE compares as "=" does
        else
            emitCondition(e->args[i]);
        out_ += " THEN ";
        emitAs(e->args[i + 1], e->type);
    }
    if (e->elseExpr) {
        out_ += " ELSE ";
        emitAs(e->elseExpr, e->type);
    }
    out_ += " END)";
}

void Translator::emitStored(const Expr* e, const ColumnInfo& column)
{
    if (column.length > 0 && column.type == SqlType::Text) {
        // A text column keeps no trailing blanks past its length.
        if (e->kind == Expr::Kind::String) {
            appendStringLiteral(out_, e->text.substr(0, fittedLength(e->text, size_t(column.length))));
            return;
        }
        if (e->type == SqlType::Text || e->type == SqlType::Unknown) {
            out_ += "tsql_fit(";
            emitAs(e, column.type);
            out_ += ", " + std::to_string(column.length) + ')';
            return;
        }
    }
    const int scale = storedScale(column.numeric);
    if (scale < 0 || e->kind == Expr::Kind::Null) {
        emitAs(e, column.type);
        return;
    }
    if (e->kind == Expr::Kind::Number) {
        emitRounded(e, column.numeric);
        return;
    }
    if (e->type == SqlType::Int || e->type == SqlType::Bit) {
        emitAs(e, column.type);
        return;
    }
    emitRounded(e, column.numeric);
}

void Translator::emitRounded(const Expr* e, const NumericLimit& limit)
{
    const int scale = storedScale(limit);
    if (e->kind == Expr::Kind::Number) {
        if (const std::optional<Decimal> d = decimalFromLiteral(e->text)) {
            const std::optional<long long> whole =
                isWholeNumber(e->text) ? parseInt(e->text) : std::optional<long long>();
            const bool toInt = whole && *whole >= -2147483648LL && *whole <= 2147483647LL;
            const std::string message = overflowMessage(
                limit, *d, toInt ? "int" : isFloatLiteral(e->text) ? "float" : "numeric");
            if (!message.empty())
                throw Error(message);
            out_ += decimalText(roundedTo(*d, scale));
            return;
        }
    }
    if (e->kind == Expr::Kind::Null) {
        out_ += "NULL";
        return;
    }
    out_ += "tsql_round(";
    emitAs(e, SqlType::Decimal);
    out_ += ", " + std::to_string(scale) + ", " + std::to_string(int(limit.kind)) + ", "
            + std::to_string(limit.precision) + ", '" + sourceName(e) + "')";
}

void Translator::emitNumberText(const Expr* e, int style)
{
    out_ += "tsql_number_text(";
    put(e);
    if (isMoney(e))
        out_ += style == 2 ? ", 4, 0)" : style == 1 ? ", 2, 1)" : ", 2, 0)";
    else
        out_ += ", " + std::to_string(exactScale(e)) + ", 0)";
}

void Translator::emitAs(const Expr* e, SqlType target)
{
    const SqlType source = e->type;
    if (source == target || source == SqlType::Null || source == SqlType::Unknown || target == SqlType::Unknown
        || target == SqlType::Null) {
        put(e);
        return;
    }
    if (e->kind == Expr::Kind::String) {
        switch (target) {
        case SqlType::Int:
            if (auto v = parseInt(e->text)) {
                out_ += std::to_string(*v);
                return;
            }
            throw Error(conversionError(e->text, SqlType::Int));
        case SqlType::Decimal:
            if (auto v = parseNumber(e->text)) {
                appendDouble(out_, *v);
                return;
            }
            throw Error(conversionError(e->text, SqlType::Decimal));
        case SqlType::Bit:
            if (auto v = parseBit(e->text)) {
                out_ += *v ? '1' : '0';
                return;
            }
            throw Error(conversionError(e->text, SqlType::Bit));
        case SqlType::DateTime:
            if (auto v = parseDateTime(e->text)) {
                appendStringLiteral(out_, *v);
                return;
            }
            throw Error(kDateConversionError);
        default:
            break;
        }
    }
    if (e->kind == Expr::Kind::Number) {
        switch (target) {
        case SqlType::Text:
            appendStringLiteral(out_, numberText(e->text));
            return;
        case SqlType::Int:
            if (isWholeNumber(e->text)) {
                out_ += numberText(e->text);
            } else {
                double v = std::trunc(numberValue(e->text));
                if (std::fabs(v) > 9.2e18)
                    throw Error(std::string("Arithmetic overflow error converting ")
                                + (isFloatLiteral(e->text) ? "float" : "numeric") + " to data type int.");
                out_ += std::to_string(static_cast<long long>(v));
            }
            return;
        case SqlType::Decimal:
            emitNumberLiteral(e->text);
            return;
        case SqlType::Bit:
            if (!std::isfinite(numberValue(e->text)))
                throw Error("Arithmetic overflow error converting float to data type bit.");
            out_ += numberValue(e->text) != 0.0 ? '1' : '0';
            return;
        case SqlType::DateTime:
            if (auto v = dateTimeFromNumber(numberValue(e->text))) {
                appendStringLiteral(out_, *v);
                return;
            }
            throw Error(kDateOverflowError);
        default:
            break;
        }
    }
    const char* fn = nullptr;
    switch (target) {
    case SqlType::Text:
        if (source == SqlType::DateTime) {
            out_ += "tsql_format_datetime(";
            put(e);
            out_ += ", 0, 30)";
            return;
        }
        if (source == SqlType::Decimal && (isMoney(e) || exactScale(e) >= 0)) {
            emitNumberText(e, 0);
            return;
        }
        out_ += "CAST(";
        put(e);
        out_ += " AS TEXT)";
        return;
    case SqlType::Int:
        if (source == SqlType::Bit) {
            put(e);
            return;
        }
        if (source == SqlType::DateTime)
            unsupported("converting datetime to int");
        fn = "tsql_int(";
        break;
    case SqlType::Decimal:
        if (source == SqlType::Int || source == SqlType::Bit) {
            put(e);
            return;
        }
        if (source == SqlType::DateTime)
            unsupported("converting datetime to a number");
        fn = "tsql_decimal(";
        break;
    case SqlType::Bit:
        if (source == SqlType::DateTime)
            throw Error("Explicit conversion from data type datetime to bit is not allowed.");
        fn = "tsql_bit(";
        break;
    case SqlType::DateTime:
        if (source == SqlType::Bit)
            throw Error("Explicit conversion from data type bit to datetime is not allowed.");
        fn = "tsql_datetime(";
        break;
    default:
        put(e);
        return;
    }
    out_ += fn;
    put(e);
    out_ += ')';
}

void Translator::emitCompare(const Expr* l, std::string_view op, const Expr* r)
{
    const SqlType lt = l->type, rt = r->type;
    out_ += '(';
    auto textish = [](SqlType t) { return t == SqlType::Text || t == SqlType::Unknown; };
    if (lt == SqlType::Null || rt == SqlType::Null) {
        put(l);
        out_ += ' ';
        out_ += op;
        out_ += ' ';
        put(r);
    } else if (textish(lt) && textish(rt)) {
        // Case and trailing blanks never matter; the collation on the
        // right keeps an index on a left-hand column usable.
        put(l);
        out_ += ' ';
        out_ += op;
        out_ += ' ';
        const bool simple = isSimpleOperand(r);
        if (!simple)
            out_ += '(';
        put(r);
        if (!simple)
            out_ += ')';
        if (lt == SqlType::Text || rt == SqlType::Text)
            out_ += " COLLATE TSQL";
    } else {
        SqlType target = higher(lt, rt);
        emitAs(l, target);
        out_ += ' ';
        out_ += op;
        out_ += ' ';
        emitAs(r, target);
    }
    out_ += ')';
}

void Translator::emitCondition(const Expr* e)
{
    DepthGuard guard(depth_);
    switch (e->kind) {
    case Expr::Kind::Compare:
        emitCompare(e->a, e->text, e->b);
        return;
    case Expr::Kind::Like:
        out_ += e->negated ? "(NOT tsql_like(" : "(tsql_like(";
        emitAs(e->a, SqlType::Text);
        out_ += ", ";
        emitAs(e->b, SqlType::Text);
        out_ += "))";
        return;
    case Expr::Kind::IsNull:
        out_ += '(';
        put(e->a);
        out_ += e->negated ? " IS NOT NULL)" : " IS NULL)";
        return;
    case Expr::Kind::And:
    case Expr::Kind::Or:
        out_ += '(';
        emitCondition(e->a);
        out_ += e->kind == Expr::Kind::And ? " AND " : " OR ";
        emitCondition(e->b);
        out_ += ')';
        return;
    case Expr::Kind::Not:
        out_ += "(NOT ";
        emitCondition(e->a);
        out_ += ')';
        return;
    default:
        put(e);
        return;
    }
}

void Translator::emitCore(const SelectCore& core, const BoundCore& b, const std::vector<SqlType>& types)
{
    out_ += "SELECT ";
    for (size_t i = 0; i < b.outs.size(); ++i) {
        if (i)
            out_ += ", ";
        // A char(n) column reads blank-padded to its length, as SQL
        // Server keeps it; the table holds it as written.
        const Expr* e = b.outs[i].expr;
        if (e->kind == Expr::Kind::Column && e->column && e->column->padded && e->column->length > 0 &&
            types[i] == SqlType::Text) {
            out_ += "tsql_pad(";
            put(e);
            out_ += ", " + std::to_string(e->column->length) + ')';
            continue;
        }
        emitAs(e, types[i]);
    }
    for (size_t k = 0; k < core.from.size(); ++k) {
        const Source& s = sources_[b.begin + k];
        out_ += k == 0 ? " FROM " : (core.from[k].leftJoin ? " LEFT JOIN " : " JOIN ");
        out_ += s.object->sqliteName;
        out_ += " AS ";
        out_ += s.alias;
        if (k > 0) {
            out_ += " ON ";
            emitCondition(core.from[k].on);
        }
    }
    if (core.where) {
        out_ += " WHERE ";
        emitCondition(core.where);
    }
}

void Translator::emitOrderKeyCollation(SqlType t, bool desc)
{
    if (t == SqlType::Text)
        out_ += " COLLATE TSQL";
    if (desc)
        out_ += " DESC";
}

} // namespace hospitaldb::tsql::detail
