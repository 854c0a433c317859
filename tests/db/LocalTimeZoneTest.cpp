// The local zone is read once: a zone the user chose stays, and without one
// the machine's own zone file is named, so dates keep their local time.
#include "db/LocalTimeZone.h"

#include <QDateTime>
#include <QFileInfo>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets TZ (or unsets it, with nullopt) for one test and puts it back after.
class ScopedZone {
public:
    explicit ScopedZone(const std::optional<QByteArray>& tz)
        : saved_(qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt)
    {
        set(tz);
    }
    ~ScopedZone() { set(saved_); }

private:
    static void set(const std::optional<QByteArray>& tz)
    {
        if (tz)
            qputenv("TZ", *tz);
        else
            qunsetenv("TZ");
        tzset();
    }
    std::optional<QByteArray> saved_;
};

} // namespace

TEST(LocalTimeZone, AZoneTheUserChoseIsKept)
{
    const ScopedZone zone(QByteArray("Asia/Manila"));
    db::readLocalTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), "Asia/Manila");
}

TEST(LocalTimeZone, WithoutOneTheMachinesZoneIsNamedAndLocalTimesStayTheSame)
{
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        GTEST_SKIP() << "no /etc/localtime on this machine";
    const ScopedZone zone(std::nullopt);
    const QDateTime before(QDate(2025, 3, 8), QTime(14, 15, 9));
    const qint64 instant = before.toMSecsSinceEpoch();
    db::readLocalTimeZoneOnce();
    tzset();
    EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9)).toMSecsSinceEpoch(), instant);
}
