// The handler lists of a camera: notifications run over a snapshot of the list, taken under
// a mutex and released after the last handler returned, so registrations may change while
// a notification runs; no allocation per notification and no lock held around a handler.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <GenICam/GenericException.h>

namespace OrvSdk::Client {

// The registries the calling thread is notifying through at the moment (innermost first).
struct DispatchScope {
    const void* registry;
    DispatchScope* outer;
};
inline thread_local DispatchScope* t_dispatchScopes = nullptr;

// Traits: Destroy(Handler&) destroys a handler registered under Cleanup_Delete.
template <typename Handler, typename Traits>
class HandlerRegistry {
    struct Registration {
        Registration(Handler* handler_, bool deleteHandler_) : handler(handler_), deleteHandler(deleteHandler_) {}
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        // Runs where the last snapshot holding it goes: never under the registry's mutex.
        ~Registration() {
            if (deleteHandler.load()) Traits::Destroy(*handler);
        }
        Handler* const handler;
        std::atomic<bool> deleteHandler;
    };
    using List = std::vector<std::shared_ptr<Registration>>;

public:
    // Registrations taken out of the list; Release hands them back for destruction.
    using Removed = List;

    HandlerRegistry() : m_list(std::make_shared<const List>()) {}
    HandlerRegistry(const HandlerRegistry&) = delete;
    HandlerRegistry& operator=(const HandlerRegistry&) = delete;

    // Appends the handler, or makes it the only one (replaceAll); returns what that removed.
    // A handler registered again by ReplaceAll stays alive: its earlier registration no
    // longer destroys it.
    Removed Register(Handler* handler, bool replaceAll, bool deleteHandler) {
        auto registration = std::make_shared<Registration>(handler, deleteHandler);
        const std::lock_guard<std::mutex> lock(m_mutex);
        Removed removed;
        auto next = std::make_shared<List>();
        for (const auto& existing : *m_list) {
            const bool sameHandler = existing->handler == handler;
            if (replaceAll) {
                if (sameHandler) existing->deleteHandler = false;
                removed.push_back(existing);
            } else {
                if (sameHandler && (deleteHandler || existing->deleteHandler))
                    ORV_SDK_THROW(LogicalErrorException,
                                  "The handler is already registered and one registration is under Cleanup_Delete");
                next->push_back(existing);
            }
        }
        next->push_back(std::move(registration));
        m_list = std::move(next);
        return removed;
    }

    // Takes the handler's earliest registration out; false when it has none.
    bool Deregister(Handler* handler, Removed& removed) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find_if(m_list->begin(), m_list->end(),
                                        [&](const auto& registration) { return registration->handler == handler; });
        if (found == m_list->end()) return false;
        auto next = std::make_shared<List>(m_list->begin(), found);
        next->insert(next->end(), std::next(found), m_list->end());
        removed.push_back(*found);
        m_list = std::move(next);
        return true;
    }

    Removed Clear() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        Removed removed(m_list->begin(), m_list->end());
        m_list = std::make_shared<const List>();
        return removed;
    }

    // Waits until no notification of another thread runs the removed handlers, tells each
    // removed registration's handler through deregistered(Handler&), then lets them go: those under Cleanup_Delete are
    // destroyed here, or after the running notification when called from inside one.
    template <typename Notify>
    void Release(Removed removed, Notify&& deregistered) {
        if (removed.empty()) return;
        if (!IsDispatchingHere()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [&] {
                return std::all_of(removed.begin(), removed.end(),
                                   [](const auto& registration) { return registration.use_count() == 1; });
            });
        }
        for (const auto& registration : removed) deregistered(*registration->handler);
        removed.clear();
    }

    // Calls call(Handler&) for every handler in registration order.
    template <typename Call>
    void ForEach(Call&& call) {
        std::shared_ptr<const List> snapshot;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            snapshot = m_list;
        }
        {
            const ScopeGuard scope(this);
            for (const auto& registration : *snapshot) call(*registration->handler);
        }
        // May destroy handlers deregistered meanwhile, outside the lock; then wakes Release.
        snapshot.reset();
        { const std::lock_guard<std::mutex> lock(m_mutex); }
        m_released.notify_all();
    }

private:
    class ScopeGuard {
    public:
        explicit ScopeGuard(const void* registry) : m_scope{registry, t_dispatchScopes} { t_dispatchScopes = &m_scope; }
        ~ScopeGuard() { t_dispatchScopes = m_scope.outer; }
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;

    private:
        DispatchScope m_scope;
    };

    bool IsDispatchingHere() const {
        for (const DispatchScope* scope = t_dispatchScopes; scope; scope = scope->outer)
            if (scope->registry == this) return true;
        return false;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::shared_ptr<const List> m_list;  // never null
};

}  // namespace OrvSdk::Client
