// The resource library needs one source of its own; the pictures themselves are compiled in
// by qt_add_resources.
namespace vocalert::resources {
int anchor = 0;
}
