// A test module that carries nothing but the string table its build step adds.
