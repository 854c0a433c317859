#include "hospitaldb/scripts/SqlCmd.h"

#include <cctype>
#include <sstream>

namespace hospitaldb::scripts {

namespace {

std::string trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

} // namespace

std::string SqlCmdResult::text() const
{
    std::ostringstream out;
    for (const Message& m : messages) {
        if (m.severity > 0)
            out << "Msg " << m.number << ", Level " << m.severity << ": ";
        out << m.text << "\n";
    }
    return out.str();
}

SqlCmdResult runSqlCmd(ScriptServer& server, const std::string& script,
                       const std::map<std::string, std::string>& given, bool exitOnError)
{
    SqlCmdResult result;
    std::map<std::string, std::string> variables;
    for (const auto& [name, value] : given)
        variables[upperCase(name)] = value;
    // Each run is a new connection, in the login's default database.
    server.resetSession();

    // The batches first, with sqlcmd's commands between them, in order.
    struct Batch {
        std::string text;
        std::vector<std::string> commandsBefore;
    };
    std::vector<Batch> batches(1);
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trimmed(line);
        if (!t.empty() && t[0] == ':') {
            batches.back().commandsBefore.push_back(t);
            continue;
        }
        std::string word = upperCase(t.substr(0, 2));
        if (word == "GO" && (t.size() == 2 || std::isspace(static_cast<unsigned char>(t[2])))) {
            batches.emplace_back();
            continue;
        }
        batches.back().text += line + "\n";
    }
    for (const Batch& b : batches)
        if (!trimmed(b.text).empty())
            ++result.batches;

    for (const Batch& b : batches) {
        for (const std::string& command : b.commandsBefore) {
            std::istringstream words(command);
            std::string verb, arg, value;
            words >> verb >> arg;
            std::getline(words, value);
            verb = upperCase(verb);
            if (verb == ":ON" && upperCase(arg) == "ERROR") {
                exitOnError = upperCase(trimmed(value)) == "EXIT";
            } else if (verb == ":SETVAR") {
                std::string v = trimmed(value);
                if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                    v = v.substr(1, v.size() - 2);
                variables[upperCase(arg)] = v;
            } else {
                result.messages.push_back({0, 16, "Sqlcmd: Error: Syntax error at line: " + command});
                result.exitStatus = 1;
                return result;
            }
        }
        if (trimmed(b.text).empty())
            continue;
        // $(Name) is replaced in the whole text, strings and names alike.
        std::string text;
        for (size_t i = 0; i < b.text.size(); ++i) {
            if (b.text.compare(i, 2, "$(") == 0) {
                const size_t close = b.text.find(')', i);
                const std::string name = b.text.substr(i + 2, close == std::string::npos ? 0 : close - i - 2);
                const auto it = variables.find(upperCase(name));
                if (close == std::string::npos || it == variables.end()) {
                    result.messages.push_back({0, 16, "Sqlcmd: Error: Syntax error: '" + name
                                                          + "' scripting variable not defined."});
                    result.exitStatus = 1;
                    return result;
                }
                text += it->second;
                i = close;
                continue;
            }
            text += b.text[i];
        }
        const std::vector<Message> sent = server.runBatch(text);
        ++result.batchesRun;
        bool failed = false;
        for (const Message& m : sent) {
            result.messages.push_back(m);
            failed = failed || m.severity > 10;
        }
        if (failed && exitOnError) {
            result.exitStatus = 1;
            return result;
        }
    }
    return result;
}

} // namespace hospitaldb::scripts
