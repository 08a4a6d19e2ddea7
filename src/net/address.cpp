/*
 * Turns the text a player typed into a host and port, or into a sentence saying what is wrong with
 * it. The text is trimmed and split at its colon, then the host and the port are checked in turn.
 * The first failed check returns at once, so the address keeps its defaults whenever an error is
 * set.
 */
#include "net/address.h"

#include <cctype>

namespace net {

namespace {

constexpr size_t MAX_HOST_LENGTH = 253;

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool hostCharacter(char c)
{
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

} // namespace

AddressParse parseAddress(const std::string& typed, uint16_t defaultPort)
{
    AddressParse result;
    const std::string text = trimmed(typed);
    if (text.empty()) {
        result.error = "Type the host's name or address.";
        return result;
    }
    const size_t colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
        result.error = "Only IPv4 addresses and host names work here, not \"" + text + "\".";
        return result;
    }
    // With no colon, substr gets npos as its length and takes the whole text.
    const std::string host = text.substr(0, colon);
    if (host.empty() || host.size() > MAX_HOST_LENGTH) {
        result.error = "\"" + text + "\" has no host name before the port.";
        return result;
    }
    for (char c : host)
        if (!hostCharacter(c)) {
            result.error = "\"" + host + "\" is not a host name or address.";
            return result;
        }
    uint32_t port = defaultPort;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        port = 0;
        // Five digits cannot overflow: 99999 fits and fails the range check below. Longer text may
        // wrap the port, but valid is already false.
        bool valid = !digits.empty() && digits.size() <= 5;
        for (char c : digits) {
            valid = valid && std::isdigit(static_cast<unsigned char>(c));
            port = port * 10 + static_cast<uint32_t>(c - '0');
        }
        if (!valid || port < 1 || port > 65535) {
            result.error = "The port must be a number from 1 to 65535, not \"" + digits + "\".";
            return result;
        }
    }
    result.address.host = host;
    result.address.port = static_cast<uint16_t>(port);
    return result;
}

} // namespace net
