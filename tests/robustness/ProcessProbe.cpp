/*
 * Reads what the test process itself holds, from /proc/self and from the heap allocator. The
 * descriptor functions walk the links in /proc/self/fd and compare their targets with canonical
 * paths. The memory functions parse /proc/self/status. ResetPeakResident must come before
 * PeakResidentBytes to measure a peak from that point on.
 */
#include "ProcessProbe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>

#if defined(ORLIVEX_ADDRESS_SANITIZER)
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ProcessProbe {

namespace {

// A size in /proc/self/status, such as "VmHWM:    1024 kB", in bytes.
std::size_t StatusBytes(const QByteArray& key) {
    // Returns 0 when the status cannot be read or has no line for `key`.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Each line keeps its line end, so only the end of the file yields an empty line.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(key)) {
            // "VmHWM:    1024 kB" leaves "    1024 kB" after the key; it is trimmed and split, and
            // 1024 × 1024 gives 1,048,576 bytes.
            return line.mid(key.size()).trimmed().split(' ').first().toULongLong() * 1024;
        }
    }
    return 0;
}

} // namespace

QStringList DescriptorsInto(const QString& folder) {
    // The canonical path resolves links as the kernel's targets do. The slash keeps a sibling
    // folder such as "/tmp/abc2" from matching "/tmp/abc".
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList held;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext()) {
        const QString descriptor = descriptors.next();
        const QString target = QFile::symLinkTarget(descriptor);
        if (target.startsWith(prefix)) {
            held << QFileInfo(descriptor).fileName() + QStringLiteral(" -> ") + target;
        }
    }
    return held;
}

int DescriptorOf(const QString& path) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext()) {
        const QString descriptor = descriptors.next();
        // The first match wins; the link's name is the descriptor number.
        if (QFile::symLinkTarget(descriptor) == wanted) {
            return QFileInfo(descriptor).fileName().toInt();
        }
    }
    // -1 when no descriptor refers to the path.
    return -1;
}

// Writing 5 to clear_refs sets the peak back to the memory resident now.
void ResetPeakResident() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");
    }
}

std::size_t PeakResidentBytes() {
    return StatusBytes("VmHWM:");
}

std::size_t VirtualBytes() {
    return StatusBytes("VmSize:");
}

std::size_t AllocatedBytes() {
#if defined(ORLIVEX_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts the bytes in use in ordinary blocks, and hblkhd those in blocks mapped on
    // their own.
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace ProcessProbe
