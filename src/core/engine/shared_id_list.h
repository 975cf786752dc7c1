#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quendel {

// A list of control ids that is copied without allocating: the voicings of a search share the
// lists their copedent was compiled with. It reads like a const std::vector<std::string>; a
// change gives the list a copy of its own, so a shared list never changes under its sharers.
class SharedIdList {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;
    using size_type = std::size_t;

    SharedIdList() = default;
    SharedIdList(std::vector<std::string> ids); // NOLINT: a plain list converts implicitly
    SharedIdList(std::initializer_list<std::string> ids);

    const std::vector<std::string>& ids() const { return ids_ ? *ids_ : none(); }
    operator const std::vector<std::string>&() const { return ids(); } // NOLINT

    const_iterator begin() const { return ids().begin(); }
    const_iterator end() const { return ids().end(); }
    std::size_t size() const { return ids_ ? ids_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::string& operator[](std::size_t i) const { return ids()[i]; }
    const std::string& front() const { return ids().front(); }
    const std::string& back() const { return ids().back(); }

    void push_back(std::string id);

    friend bool operator==(const SharedIdList& a, const SharedIdList& b) {
        return a.ids_ == b.ids_ || a.ids() == b.ids();
    }
    friend bool operator==(const SharedIdList& a, const std::vector<std::string>& b) {
        return a.ids() == b;
    }

private:
    static const std::vector<std::string>& none();

    std::shared_ptr<const std::vector<std::string>> ids_; // null when empty
};

// Written to JSON as the plain list it reads as.
template <typename BasicJsonType> void to_json(BasicJsonType& json, const SharedIdList& list) {
    json = list.ids();
}

} // namespace quendel
