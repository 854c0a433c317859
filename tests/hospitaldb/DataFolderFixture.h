#pragma once
// What the tests on a real data folder share: the server's options for a
// folder, a small hospital made in one, and a fingerprint of its files.
#include "hospitaldb/Server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace enginetest {

inline hospitaldb::ServerOptions folderOptions(const QString& folder)
{
    hospitaldb::ServerOptions o;
    o.dataFolder = folder;
    o.loadDemo = false;
    o.busyTimeoutMs = 2000;
    return o;
}

// A folder made by the server, with one diet order in it.
inline void makeHospital(const QString& folder)
{
    hospitaldb::Server s(folderOptions(folder));
    s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A1', 'soft diet')");
}

// Every file of the folder: name, size and content.
inline QStringList snapshot(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(f.filePath());
        QByteArray hash;
        if (file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        out << QStringLiteral("%1 %2 %3").arg(f.fileName()).arg(f.size()).arg(QString::fromLatin1(hash));
    }
    return out;
}

} // namespace enginetest
