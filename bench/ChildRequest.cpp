/*
 * Turns one measurement request into the command line of a fresh process, and turns that command
 * line back into a request inside the child. Arguments always puts the load or floor option first,
 * and Parse relies on that first option to tell a child process from the benchmark itself, which
 * gets nothing.
 */
#include "ChildRequest.h"

#include <stdexcept>
#include <string_view>

QStringList ChildRequest::Arguments() const {
    QStringList arguments{
        Kind == TKind::Load ? QStringLiteral("--load") : QStringLiteral("--floor"),
        QString::fromStdString(File), QStringLiteral("--lines"), QString::number(Lines)};
    if (Switches)
        arguments << QStringLiteral("--switches");
    if (Reopen)
        arguments << QStringLiteral("--reopen");
    // A zero or negative count adds no option, so Parse in the child leaves Zooms at 0.
    if (Zooms > 0)
        arguments << QStringLiteral("--zooms") << QString::number(Zooms);
    return arguments;
}

std::optional<ChildRequest> ChildRequest::Parse(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    const std::string_view first = argv[1];
    if (first != "--load" && first != "--floor")
        return std::nullopt;
    ChildRequest request;
    request.Kind = first == "--load" ? TKind::Load : TKind::Floor;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((option == "--load" || option == "--floor") && hasValue)
            request.File = argv[++i];
        else if (option == "--lines" && hasValue)
            request.Lines = std::stoull(argv[++i]);
        else if (option == "--zooms" && hasValue)
            request.Zooms = std::stoi(argv[++i]);
        else if (option == "--switches")
            request.Switches = true;
        else if (option == "--reopen")
            request.Reopen = true;
        else
            throw std::invalid_argument("unknown option " + std::string(option));
    }
    return request;
}
