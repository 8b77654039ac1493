// The field classes of the common value types, compiled once for the whole engine (see ClassFieldImpl.h).
#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
#define TV_DEFINE_FIELD_INSTANCES(T)                                                                         \
    template class cClassSimpleFieldImplBase<T, 0, 0>;                                                       \
    template class cClassSimpleFieldImpl<T, 0>;
TV_FIELD_VALUE_TYPES(TV_DEFINE_FIELD_INSTANCES)
#undef TV_DEFINE_FIELD_INSTANCES
#define TV_DEFINE_VECTOR_FIELD_INSTANCES(T)                                                                  \
    template class cClassSimpleFieldImplBase<std::vector<T>, 0, 0>;                                          \
    template class cClassVectorFieldImpl<std::vector<T>, 0>;
TV_VECTOR_VALUE_TYPES(TV_DEFINE_VECTOR_FIELD_INSTANCES)
#undef TV_DEFINE_VECTOR_FIELD_INSTANCES
} // namespace Tovra
