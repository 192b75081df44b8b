#pragma once

#include "core/TypeName.h"
#include "objc/Instance.h"
#include "objc/Method.h"

#include <functional>
#include <utility>

namespace ObjC {

// An implementation taking the receiver and Args..., returning R. A message send finds it by
// exactly this type, so a call with other types is refused instead of being undefined behaviour.
template <class R, class... Args> class TypedMethod : public Method
{
public:
    using Implementation = std::function<R(id, Args...)>;

    explicit TypedMethod(Implementation implementation) : implementation_(std::move(implementation)) {}

    R invoke(id self, Args... args) const { return implementation_(self, std::move(args)...); }

    std::string signature() const override { return Platform::typeName<R(Args...)>(); }

private:
    Implementation implementation_;
};

} // namespace ObjC
