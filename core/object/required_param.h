#pragma once

// An object parameter that the method needs and does not keep: it holds a plain pointer and takes
// no reference, even for reference-counted classes. A freed or wrong-class argument still arrives
// as null, so the method checks `is_null` before use.
template <class T>
class RequiredParam {
	T *object = nullptr;

public:
	RequiredParam() = default;
	RequiredParam(T *p_object) :
			object(p_object) {}

	T *ptr() const { return object; }
	T *operator->() const { return object; }
	bool is_null() const { return object == nullptr; }
};
