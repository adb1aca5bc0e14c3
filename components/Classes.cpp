// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Classes.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "components/SysUtils.h"

namespace comp {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    long long q = num / c;
    const long long r = num % c;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(std::clamp<long long>(q, INT_MIN, INT_MAX));
}

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    destroying_ = true;
    // Last created goes first, so nothing outlives what it was created after.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_ && !owner_->destroying_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (TComponent* c : components_)
        if (c->Name() == name)
            return c;
    return nullptr;
}

void TComponent::SetProperty(const std::string& name, const PropValue&)
{
    throw EReadError("unknown property \"" + name + "\" of class " + ClassName());
}

bool TComponent::SetEvent(const std::string&, TNotifyEvent) { return false; }

namespace {
ExceptionHook& Hook()
{
    static ExceptionHook hook;
    return hook;
}

void Report(const std::exception& e)
{
    if (Hook())
        Hook()(e);
    else
        std::fprintf(stderr, "%s\n", e.what());
}
} // namespace

void SetExceptionHook(ExceptionHook hook) { Hook() = std::move(hook); }

void Dispatch(const std::function<void()>& code)
{
    try {
        code();
    } catch (const std::exception& e) {
        Report(e);
    } catch (...) {
        Report(Exception("Unknown error"));
    }
}

} // namespace comp
