// The type questions the emitter asks of a bound expression: float, bigint,
// money or decimal (and its precision and scale), and a sum's terms.
#include "hospitaldb/tsql/bind/Translator.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/Decimal.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <charconv>
#include <cmath>

namespace hospitaldb::tsql::detail {

const Expr* Translator::bareColumn(const Expr* e)
{
    if (!e)
        return nullptr;
    if (e->kind == Expr::Kind::Column)
        return e;
    if (e->kind == Expr::Kind::Call && e->nameParts.size() <= 1
        && (equalsNoCase(e->text, "count") || equalsNoCase(e->text, "sum")))
        return nullptr;
    for (const Expr* x : {e->a, e->b, e->elseExpr})
        if (const Expr* c = bareColumn(x))
            return c;
    for (const Expr* x : e->args)
        if (const Expr* c = bareColumn(x))
            return c;
    return nullptr;
}

bool Translator::isFloat(const Expr* e)
{
    if (e->type != SqlType::Decimal)
        return false;
    switch (e->kind) {
    case Expr::Kind::Column:
        return e->column && e->column->numeric.kind == NumericLimit::Kind::None;
    case Expr::Kind::Number:
        return isFloatLiteral(e->text);
    case Expr::Kind::Convert:
        return equalsNoCase(e->typeName, "float") || equalsNoCase(e->typeName, "real");
    case Expr::Kind::Negate:
        return isFloat(e->a);
    case Expr::Kind::Arith:
        return isFloat(e->a) || isFloat(e->b);
    case Expr::Kind::Call:
        if (e->function || e->args.empty())
            return false;
        if (equalsNoCase(e->text, "sum"))
            return isFloat(e->args[0]);
        if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
            return e->args[0]->type == SqlType::Null ? isFloat(e->args[1]) : isFloat(e->args[0]);
        return false;
    case Expr::Kind::Case: {
        bool any = e->elseExpr && isFloat(e->elseExpr);
        for (size_t i = 1; i < e->args.size(); i += 2)
            any = any || isFloat(e->args[i]);
        return any;
    }
    default:
        return false;
    }
}

bool Translator::isBigInt(const Expr* e)
{
    // A whole literal past int is numeric on SQL Server, not int.
    if (e->kind == Expr::Kind::Number && e->type == SqlType::Int)
        return e->text.size() > 10 || (e->text.size() == 10 && e->text > "2147483647");
    const std::optional<DecimalType> t = decimalType(e);
    return t && t->scale == 0 && t->precision >= 19;
}

std::optional<DecimalType> Translator::decimalType(const Expr* e)
{
    using Kind = NumericLimit::Kind;
    const auto ofLimit = [](const NumericLimit& l) -> std::optional<DecimalType> {
        switch (l.kind) {
        case Kind::Decimal: return DecimalType{l.precision, l.scale};
        case Kind::Money: return DecimalType{19, 4};
        case Kind::SmallMoney: return DecimalType{10, 4};
        case Kind::BigInt: return DecimalType{19, 0};
        case Kind::Int: return DecimalType{10, 0};
        case Kind::SmallInt: return DecimalType{5, 0};
        case Kind::TinyInt: return DecimalType{3, 0};
        default: return std::nullopt;
        }
    };
    if (e->type == SqlType::Bit)
        return DecimalType{1, 0};
    if ((e->type != SqlType::Decimal && e->type != SqlType::Int) || isFloat(e))
        return std::nullopt;
    switch (e->kind) {
    case Expr::Kind::Column:
        return e->column ? ofLimit(e->column->numeric) : std::nullopt;
    case Expr::Kind::Number:
        return e->type == SqlType::Int ? DecimalType{10, 0} : literalType(e->text);
    case Expr::Kind::Convert:
        if (equalsNoCase(e->typeName, "decimal") || equalsNoCase(e->typeName, "numeric"))
            return DecimalType{e->length > 0 ? std::min(e->length, 38) : 18, std::max(e->scale, 0)};
        return ofLimit(numericLimitFromDeclaration(e->typeName));
    case Expr::Kind::Negate:
        return decimalType(e->a);
    case Expr::Kind::Arith: {
        if (isMoney(e))
            return DecimalType{19, 4};
        const std::optional<DecimalType> a = decimalType(e->a), b = decimalType(e->b);
        if (!a || !b)
            return std::nullopt;
        return arithmeticType(e->text, *a, *b);
    }
    case Expr::Kind::Call:
        if (e->function || e->args.empty())
            return std::nullopt;
        if (equalsNoCase(e->text, "sum")) {
            std::optional<DecimalType> t = decimalType(e->args[0]);
            if (t && e->args[0]->type == SqlType::Decimal && !isMoney(e->args[0]))
                t->precision = 38;
            return t;
        }
        if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
            return decimalType(e->args[0]->type == SqlType::Null ? e->args[1] : e->args[0]);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

int Translator::exactScale(const Expr* e)
{
    if (isMoney(e))
        return 4;
    const std::optional<DecimalType> t = decimalType(e);
    return t ? t->scale : -1;
}

const char* Translator::sourceName(const Expr* e)
{
    if (e->kind == Expr::Kind::Number)
        return isFloatLiteral(e->text) ? "float" : e->type == SqlType::Int ? "int" : "numeric";
    if (isFloat(e))
        return "float";
    if (isMoney(e))
        return "money";
    return e->type == SqlType::Text ? "varchar" : "numeric";
}

std::optional<long long> Translator::literalUnits(const Expr* e)
{
    if (e->kind != Expr::Kind::Number || isFloatLiteral(e->text))
        return std::nullopt;
    const std::optional<Decimal> d = decimalFromLiteral(e->text);
    if (!d || d->exponent < -4 || d->digits.size() + size_t(d->exponent + 4) > 15)
        return std::nullopt;
    long long units = 0;
    for (char c : d->digits)
        units = units * 10 + (c - '0');
    for (int i = 0; i < d->exponent + 4; ++i)
        units *= 10;
    return d->negative ? -units : units;
}

bool Translator::collectTerms(const Expr* e, bool negated, std::vector<std::pair<const Expr*, bool>>& terms)
{
    if (e->kind == Expr::Kind::Arith && (e->text == "+" || e->text == "-")) {
        const std::optional<DecimalType> t = decimalType(e);
        if (e->type != SqlType::Decimal || !t || t->precision >= 38)
            return false;
        return collectTerms(e->a, negated, terms) && collectTerms(e->b, e->text == "-" ? !negated : negated, terms);
    }
    if ((e->type != SqlType::Decimal && e->type != SqlType::Int) || isFloat(e) || !decimalType(e))
        return false;
    terms.emplace_back(e, negated);
    return true;
}

bool Translator::isMoney(const Expr* e)
{
    using Kind = NumericLimit::Kind;
    const auto whole = [](const Expr* x) { return x->type == SqlType::Int || x->type == SqlType::Bit; };
    switch (e->kind) {
    case Expr::Kind::Column:
        return e->column && (e->column->numeric.kind == Kind::Money || e->column->numeric.kind == Kind::SmallMoney);
    case Expr::Kind::Convert:
        return e->type == SqlType::Decimal
               && (equalsNoCase(e->typeName, "money") || equalsNoCase(e->typeName, "smallmoney"));
    case Expr::Kind::Negate:
        return isMoney(e->a);
    case Expr::Kind::Arith:
        return e->type == SqlType::Decimal
               && ((isMoney(e->a) && (isMoney(e->b) || whole(e->b))) || (whole(e->a) && isMoney(e->b)));
    case Expr::Kind::Call:
        if (e->function || e->args.empty())
            return false;
        if (equalsNoCase(e->text, "sum"))
            return isMoney(e->args[0]);
        if (equalsNoCase(e->text, "isnull") && e->args.size() == 2)
            return e->args[0]->type == SqlType::Null ? isMoney(e->args[1]) : isMoney(e->args[0]);
        return false;
    default:
        return false;
    }
}

bool Translator::isSimpleOperand(const Expr* e)
{
    return e->kind == Expr::Kind::Column || e->kind == Expr::Kind::String || e->kind == Expr::Kind::Number
           || e->kind == Expr::Kind::Null;
}

} // namespace hospitaldb::tsql::detail
