# Empties the tests' settings stores and puts the seeds in: cmake -DSTORES=dir -DSEEDS=dir -P
file(REMOVE_RECURSE "${STORES}")
file(COPY "${SEEDS}/" DESTINATION "${STORES}")
