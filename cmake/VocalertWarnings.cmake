# Two interface targets carry what every target of ours is compiled with. Qt's, QCoro's and
# GoogleTest's headers come in as system headers (imported targets), so their warnings are
# not ours.
#
# vocalert_options: every target of ours, the tests included: the language level, the
# warnings and the Qt hygiene.
# - No value narrows or changes sign unseen, no C-style cast, and a class with virtual
#   functions has a virtual destructor and hides no overload of its base.
# - A QByteArray never turns into a char pointer or a QString unseen, and nothing that Qt
#   deprecated by 6.4 is used.
add_library(vocalert_options INTERFACE)
target_compile_features(vocalert_options INTERFACE cxx_std_20)
target_include_directories(vocalert_options INTERFACE ${PROJECT_SOURCE_DIR})
# Descriptions are aggregates written with designated initializers that name only what
# differs from the defaults; GCC 12 warns about every member left out of those (GCC 14 no
# longer does), so that one warning is off.
target_compile_options(vocalert_options INTERFACE -Wall -Wextra -Wpedantic
  -Wno-missing-field-initializers -Wconversion -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual)
if(VOCALERT_WERROR)
  target_compile_options(vocalert_options INTERFACE -Werror)
endif()
target_compile_definitions(vocalert_options INTERFACE
  QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_STRICT_ITERATORS
  QT_NO_FOREACH QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400 QCORO_NO_WARN_DEPRECATED_TASK_H)

# vocalert_own_code: the program's own libraries, the program, its tools and the bench, not
# the tests. On top of the above:
# - every string literal is written as what it is (QStringLiteral, QLatin1String), never a
#   char array converted on the way;
# - no name hides another (-Wshadow). The tests go without it: GoogleTest's
#   INSTANTIATE_TEST_SUITE_P hands its name generator a parameter `info` that every
#   generator lambda's own `info` shadows, and a TEST_F's locals shadow the members of its
#   fixture by design.
add_library(vocalert_own_code INTERFACE)
target_compile_definitions(vocalert_own_code INTERFACE QT_NO_CAST_FROM_ASCII)
target_compile_options(vocalert_own_code INTERFACE -Wshadow)
