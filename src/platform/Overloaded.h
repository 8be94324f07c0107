#pragma once

namespace zeltor {

// One visitor of a std::variant from a lambda per alternative.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace zeltor
