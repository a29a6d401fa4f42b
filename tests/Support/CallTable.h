#pragma once

#include "Variant.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MockService;

// One row of a proxy's table of calls: what the program does, what must go
// over the wire, and what it makes of the double's answer or of no answer.
struct CallCase
{
    char const* name;
    // Makes the call and shows its result as text (see show()).
    std::function<std::string()> action;
    // The calls that reach the service's object, as MockService::calls gives them.
    std::vector<std::string> wire;
    // The result with the service answering.
    std::string answer;
    // The result when the service is missing.
    std::string neutral;
};

// Runs every row against the double and checks the calls on path and the results.
void expectCallsAndAnswers(MockService& service, std::string const& path, std::vector<CallCase> const& cases);
// Runs every row with the service missing: each call that waits for an
// answer prints the call-error line, and the result is the neutral one.
void expectNeutralAnswers(std::vector<CallCase> const& cases);

std::string show(bool value);
std::string show(int value);
std::string show(double value);
std::string show(std::string const& value);
std::string show(Variant const& value);
std::string show(std::vector<std::string> const& values);
std::string show(std::map<std::string, std::string> const& values);
std::string show(std::map<std::string, Variant> const& values);
template <typename A, typename B>
std::string show(std::pair<A, B> const& value)
{
    return "(" + show(value.first) + ", " + show(value.second) + ")";
}
