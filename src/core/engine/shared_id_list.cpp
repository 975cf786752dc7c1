/*
 * Builds and extends the copy-on-write id list: an empty list holds no storage, and an added id
 * goes into a fresh vector, so lists sharing the old one never see it.
 */
#include "core/engine/shared_id_list.h"

namespace quendel {

SharedIdList::SharedIdList(std::vector<std::string> ids) {
    if (!ids.empty()) ids_ = std::make_shared<const std::vector<std::string>>(std::move(ids));
}

SharedIdList::SharedIdList(std::initializer_list<std::string> ids)
    : SharedIdList(std::vector<std::string>(ids)) {}

void SharedIdList::push_back(std::string id) {
    std::vector<std::string> own = ids();
    own.push_back(std::move(id));
    ids_ = std::make_shared<const std::vector<std::string>>(std::move(own));
}

const std::vector<std::string>& SharedIdList::none() {
    static const std::vector<std::string> none;
    return none;
}

} // namespace quendel
