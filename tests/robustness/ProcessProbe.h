#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ORLIVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLIVEX_ADDRESS_SANITIZER 1
#endif
#endif

// What the test process itself holds: open descriptors, memory.
namespace ProcessProbe {

#if defined(ORLIVEX_ADDRESS_SANITIZER)
// Its allocator keeps freed blocks back for a while and ends the process when
// memory runs out, so the resident memory and a memory limit tell nothing.
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The descriptors of this process that refer to a file inside `folder`,
// deleted files included, as "fd -> target" texts for a failure message.
QStringList DescriptorsInto(const QString& folder);
// The descriptor through which this process holds `path` open, or -1.
int DescriptorOf(const QString& path);

// The peak resident memory, from the point of the last reset on.
void ResetPeakResident();
std::size_t PeakResidentBytes();
// The address space that the process has mapped.
std::size_t VirtualBytes();

// The bytes allocated on the heap and not yet freed, as the allocator in use
// counts them (the sanitizer's allocator in a sanitizer build).
std::size_t AllocatedBytes();

} // namespace ProcessProbe
