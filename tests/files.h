// SPDX-License-Identifier: MIT
#pragma once

// Files and bytes as the Qt-side tests handle them.

#include "byte_writer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace velkrin::testing {

// A file the build puts beside the test's own executable, as it puts the pictures beside the
// program.
inline QString BesideTest(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray toQByteArray(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

inline Bytes toBytes(const QByteArray& bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace velkrin::testing
