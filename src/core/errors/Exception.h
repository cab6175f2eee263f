#pragma once

#include <exception>
#include <string>

// Base of every error the viewer raises on purpose. It carries a message and
// the class name that the run-time error box reports.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
