#pragma once
// Header lines of a request or a reply, in the order they were set. Names compare without regard to
// ASCII case, as HTTP wants; a name may appear more than once (a reply's Set-Cookie lines).
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

class HttpHeaders {
public:
    /// Sets `name` to `value`: the first line of that name takes the new value where it stands (later
    /// lines of the name are removed), otherwise a line is added at the end.
    void Set(std::string_view name, std::string_view value);
    /// Adds a line even when the name is there already.
    void Add(std::string_view name, std::string_view value);
    /// Removes every line named `name`; true when there was one.
    bool Remove(std::string_view name);
    /// The value of the first line named `name`; nullptr when there is none.
    const std::string* Find(std::string_view name) const;
    /// Every value of the lines named `name`, in order.
    std::vector<std::string> FindAll(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t Size() const { return lines.size(); }
    bool Empty() const { return lines.empty(); }
    std::vector<HttpHeader>::const_iterator begin() const { return lines.begin(); }
    std::vector<HttpHeader>::const_iterator end() const { return lines.end(); }

    /// True when `a` and `b` name the same header.
    static bool SameName(std::string_view a, std::string_view b);

private:
    std::vector<HttpHeader> lines;
};

}  // namespace Platform
