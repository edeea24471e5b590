// The view layer: node vocabulary and layout functions.
namespace view {}
