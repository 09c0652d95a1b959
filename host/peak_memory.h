#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// The process's peak resident memory in kB, where the system reports it (Linux); 0 elsewhere. Shared by the
// program's first-frame probe and the start-up bench's bare window, so both report the same figure.
inline long peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}
