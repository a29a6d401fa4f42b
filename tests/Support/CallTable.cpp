/*
 * Runs tables of CallCase rows against a MockService, with the service answering and without it.
 * Results are rendered as text through the show overloads so each row compares strings. Strings
 * are quoted, containers are bracketed, and maps list their keys in std::map order.
 */
#include "CallTable.h"

#include "MockService.h"

#include <cstdio>

#include <gtest/gtest.h>

void expectCallsAndAnswers(MockService& service, std::string const& path, std::vector<CallCase> const& cases)
{
    for (auto const& c : cases) {
        // Calls are cleared per row so the wire list holds only that row's calls.
        service.clearCalls();
        std::string const result = c.action();
        EXPECT_EQ(service.calls(path), c.wire) << c.name;
        EXPECT_EQ(result, c.answer) << c.name;
    }
}

void expectNeutralAnswers(std::vector<CallCase> const& cases)
{
    for (auto const& c : cases) {
        testing::internal::CaptureStdout();
        std::string const result = c.action();
        std::string const printed = testing::internal::GetCapturedStdout();
        // An rfind at position 0 tests that the captured output starts with the call-error text.
        EXPECT_EQ(printed.rfind("Error on DBus call: 'The name ", 0), 0u) << c.name << ": " << printed;
        EXPECT_EQ(result, c.neutral) << c.name;
    }
}

std::string show(bool value)
{
    return value ? "true" : "false";
}

std::string show(int value)
{
    return std::to_string(value);
}

std::string show(double value)
{
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 61.0 shows as 61, 1234567.0 as
    // 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string show(std::string const& value)
{
    return "'" + value + "'";
}

std::string show(Variant const& value)
{
    return value.repr();
}

std::string show(std::vector<std::string> const& values)
{
    std::string result = "[";
    for (auto const& value : values) {
        // The result is longer than "[" only after the first element, so separators go between
        // elements: {"a","b"} gives ['a', 'b'].
        result += (result.size() > 1 ? ", " : "") + show(value);
    }
    return result + "]";
}

std::string show(std::map<std::string, std::string> const& values)
{
    std::string result = "{";
    for (auto const& [key, value] : values) {
        result += (result.size() > 1 ? ", " : "") + key + ": " + show(value);
    }
    return result + "}";
}

std::string show(std::map<std::string, Variant> const& values)
{
    std::string result = "{";
    for (auto const& [key, value] : values) {
        result += (result.size() > 1 ? ", " : "") + key + ": " + value.repr();
    }
    return result + "}";
}
