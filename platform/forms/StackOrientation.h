/*
 * The two directions in which a StackLayout can line up children.
 */
#pragma once

namespace Forms {

enum class StackOrientation
{
    Vertical,
    Horizontal,
};

} // namespace Forms
