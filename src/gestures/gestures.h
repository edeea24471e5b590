#pragma once
// Stroke-pattern recogniser (filled in with the unreleased-content mode).
namespace gestures {}
