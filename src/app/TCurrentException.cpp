/*
 * Sorts the exception being handled into Abort, Error or Foreign, and gives its class name and
 * message for the error boxes.
 */
#include "TCurrentException.h"

#include "EAbort.h"
#include "EOutOfMemory.h"
#include "Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

// The readable name of the handled exception's type, such as "std::runtime_error".
QString CurrentTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return QStringLiteral("unknown");
    }
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type->name());
}

TCurrentException Describing(TCurrentException::TKind kind, const Exception& error) {
    return {kind, QString::fromLatin1(error.ClassName()), QString::fromStdString(error.Message())};
}

} // namespace

TCurrentException TCurrentException::Describe() {
    // Rethrows the active exception, so call this only inside a catch block. The first matching
    // clause wins, so the order of the clauses decides the kind.
    try {
        throw;
    } catch (const EAbort& error) {
        return Describing(TKind::Abort, error);
    } catch (const Exception& error) {
        return Describing(TKind::Error, error);
    } catch (const std::bad_alloc&) {
        // Running out of memory is described through a new EOutOfMemory object rather than the
        // bad_alloc itself.
        return Describing(TKind::Error, EOutOfMemory());
    } catch (const std::exception& error) {
        return {TKind::Error, CurrentTypeName(), QString::fromUtf8(error.what())};
    } catch (...) {
        // Anything not matched above, such as a thrown int, counts as Foreign and has an empty
        // message.
        return {TKind::Foreign, CurrentTypeName(), QString()};
    }
}
