// placeholder
namespace Bench { void librarySection() {} }
