#include "toolkit/dictionary_set.h"

#include "platform/failure.h"

namespace vd {

namespace {

[[noreturn]] void rethrow_saying(const Failure& failure, std::string_view state) {
    throw Failure(failure.what_failed() + std::string(state), failure.file(), failure.line());
}

}  // namespace

void DictionarySet::stage(const std::function<void(FileSetCommit&)>& stage) {
    try {
        stage(set_);
    } catch (const Failure& failure) {
        rethrow_saying(failure, nothing_changed);
    }
}

void DictionarySet::commit(const std::function<void(FileSetCommit&)>& stage) {
    try {
        if (stage) stage(set_);
        set_.commit();
    } catch (const Failure& failure) {
        rethrow_saying(failure, set_.decided() ? completed_later : nothing_changed);
    }
}

}  // namespace vd
