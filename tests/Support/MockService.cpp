/*
 * Runs the Python double as a child process connected by two pipes. Each command is one line on
 * its standard input, and the double answers with lines on its standard output: any output, then
 * "ok" or "error <text>". run() writes a statement and collects that answer through readLine(),
 * which buffers partial reads across calls. The adders, signals and call logs are all built as
 * Python statements passed to run(), and kill() ends the child and closes both pipes, after which
 * run() throws.
 */
#include "MockService.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef DISPLAY_SOURCE_DIR
#error "DISPLAY_SOURCE_DIR must name the source tree"
#endif

namespace {

// This deadline covers one readLine() call, however many reads it takes.
constexpr auto ANSWER_TIMEOUT = std::chrono::seconds(20);

} // namespace

MockService::MockService(std::vector<std::string> const& busNames)
{
    // A double that has died must fail the test, not end it with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    int commands[2];
    int answers[2];
    // O_CLOEXEC keeps these pipes out of other children; dup2 clears the flag on the child's
    // standard input and output only.
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create pipes for the mock service");
    }
    std::string const script = std::string(DISPLAY_SOURCE_DIR) + "/tests/Support/mock_service.py";
    std::vector<std::string> arguments{"/usr/bin/python3", "-B", script};
    arguments.insert(arguments.end(), busNames.begin(), busNames.end());

    // This is the test process's id, taken before fork so the child can compare it with getppid().
    pid_t const parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // It also ends when its standard input closes; this covers a test
        // process that is killed outright.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never come, so the
        // child exits at once.
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(commands[0], STDIN_FILENO);
        dup2(answers[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto const& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // execv returns only on failure, and 127 is the exit status for a program that could not
        // be run.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes the child's ends, so a read sees end of file once the child's write end
    // closes.
    close(commands[0]);
    close(answers[1]);
    m_commands = commands[1];
    m_answers = answers[0];

    // The script's first line must be "ready"; otherwise the line read is put in the exception,
    // and the child is killed before throwing.
    std::string const first = readLine();
    if (first != "ready") {
        kill();
        throw std::runtime_error("the mock service did not start: " + first);
    }
}

MockService::MockService(std::string const& busName) : MockService(std::vector<std::string>{busName})
{}

MockService::~MockService()
{
    kill();
}

void MockService::kill()
{
    // Each resource is reset to -1 after release, so a second kill(), such as the destructor's
    // after an explicit one, does nothing.
    if (m_commands >= 0) {
        close(m_commands);
        m_commands = -1;
    }
    if (m_answers >= 0) {
        close(m_answers);
        m_answers = -1;
    }
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        // waitpid reaps the killed child so that it does not stay a zombie.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

void MockService::claim(std::string const& busName)
{
    run("claim(" + quote(busName) + ")");
}

void MockService::pause()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGSTOP);
    }
}

void MockService::resume()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGCONT);
    }
}

std::string MockService::readLine()
{
    auto const deadline = std::chrono::steady_clock::now() + ANSWER_TIMEOUT;
    for (;;) {
        // Bytes after the first newline stay in m_pending. For example, a read of "x\nok\n"
        // returns "x", and the next call returns "ok" without reading.
        auto const end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_answers < 0 || left.count() <= 0) {
            throw std::runtime_error("the mock service did not answer");
        }
        pollfd ready{m_answers, POLLIN, 0};
        // A poll timeout or an interrupted poll loops back, and the deadline check above then
        // throws if time has run out.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[4096];
        ssize_t const got = read(m_answers, buffer, sizeof buffer);
        // A read of 0 is end of file, meaning the child has closed its output.
        if (got <= 0) {
            throw std::runtime_error("the mock service has ended");
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::vector<std::string> MockService::run(std::string const& statement)
{
    if (m_commands < 0) {
        throw std::runtime_error("the mock service has been stopped");
    }
    std::string const line = statement + "\n";
    std::size_t written = 0;
    // write() may take only part of the line, so the rest is written until the whole line is sent.
    while (written < line.size()) {
        ssize_t const done = write(m_commands, line.data() + written, line.size() - written);
        if (done <= 0) {
            throw std::runtime_error("the mock service does not listen");
        }
        written += static_cast<std::size_t>(done);
    }
    std::vector<std::string> said;
    for (;;) {
        std::string answer = readLine();
        if (answer == "ok") {
            return said;
        }
        // substr(6) drops the "error " prefix; lines before "ok" are what the statement printed.
        if (answer.rfind("error ", 0) == 0) {
            throw std::runtime_error("mock service: " + answer.substr(6) + " in: " + statement);
        }
        said.push_back(std::move(answer));
    }
}

std::string MockService::quote(std::string const& text)
{
    // Backslash, single quote and newline are escaped, and all other bytes pass through unchanged.
    // For example, it's becomes 'it\'s'.
    std::string result = "'";
    for (char const c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\'':
            result += "\\'";
            break;
        case '\n':
            result += "\\n";
            break;
        default:
            result += c;
        }
    }
    return result + "'";
}

void MockService::addMethod(std::string const& path, std::string const& member,
                            std::string const& inSignature, std::string const& outSignature,
                            std::string const& code, std::string const& interface)
{
    // Every argument, the code included, goes in as a quoted string; values and arguments in
    // addProperties and emitSignal are inserted as raw Python expressions.
    run("method(" + quote(path) + ", " + quote(interface) + ", " + quote(member) + ", " + quote(inSignature) +
        ", " + quote(outSignature) + ", " + quote(code) + ")");
}

void MockService::addMethodReturning(std::string const& path, std::string const& member,
                                     std::string const& inSignature, std::string const& outSignature,
                                     std::string const& result, std::string const& interface)
{
    addMethod(path, member, inSignature, outSignature, "ret = " + result, interface);
}

void MockService::addProperties(std::string const& path, std::string const& values,
                                std::string const& interface)
{
    run("properties(" + quote(path) + ", " + quote(interface) + ", " + values + ")");
}

void MockService::emitSignal(std::string const& path, std::string const& member, std::string const& signature,
                             std::string const& arguments, std::string const& interface)
{
    run("emit(" + quote(path) + ", " + quote(interface) + ", " + quote(member) + ", " + quote(signature) +
        ", " + arguments + ")");
}

std::vector<std::string> MockService::fullCalls()
{
    return run("show_calls()");
}

std::vector<std::string> MockService::calls(std::string const& path)
{
    std::vector<std::string> result;
    for (auto const& line : run("show_calls(" + quote(path) + ")")) {
        // "path interface member(arguments)"
        auto const first = line.find(' ');
        auto const second = line.find(' ', first + 1);
        // For "/a/b iface m(x)", this keeps "m(x)", the text after the second space.
        result.push_back(line.substr(second + 1));
    }
    return result;
}

void MockService::clearCalls()
{
    run("clear_calls()");
}
